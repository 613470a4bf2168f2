/*
 * Gives each test object its own uniquely named folder and deletes it with all its content on
 * destruction, with helpers that read and write whole files byte for byte.
 */
#pragma once
// A fresh folder per test for save files, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempSaveDir {
public:
    TempSaveDir() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "save-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        _dir = pattern;
    }
    ~TempSaveDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_dir, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempSaveDir(const TempSaveDir&) = delete;
    TempSaveDir& operator=(const TempSaveDir&) = delete;

    const std::filesystem::path& Dir() const { return _dir; }
    std::filesystem::path operator/(const std::string& name) const { return _dir / name; }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }

private:
    std::filesystem::path _dir;
};
