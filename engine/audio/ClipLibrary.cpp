/*
 * Fills a map of clips by name from a JSON document and hands them out again. LoadFile parses the
 * file and passes the result, with the file's folder, to Load, which reads each entry from a WAV
 * file or has it synthesized. A later clip replaces an earlier one of the same name.
 */
#include "engine/audio/ClipLibrary.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/audio/ClipSynth.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {

int ClipLibrary::Load(const nlohmann::json& document, const std::string& baseDir) {
    if (!document.is_object() || !document.contains("clips") || !document["clips"].is_object()) {
        Log::Error("ClipLibrary.Load: the document has no \"clips\" object.");
        return 0;
    }
    int rate = 22050;
    if (document.contains("sampleRate") && document["sampleRate"].is_number_integer())
        rate = document["sampleRate"].get<int>();
    int added = 0;
    for (const auto& [name, description] : document["clips"].items()) {
        std::shared_ptr<AudioClip> clip;
        if (description.is_object() && description.contains("file") && description["file"].is_string()) {
            std::string file = description["file"].get<std::string>();
            // An absolute path, or any path when baseDir is empty, is used as it is; otherwise
            // "data" and "audio/theme.wav" give "data/audio/theme.wav".
            clip = AudioClip::LoadWav(file.starts_with('/') || baseDir.empty() ? file : baseDir + "/" + file, name);
        } else {
            clip = ClipSynth::Synthesize(name, description, rate);
        }
        // A clip that fails leaves an earlier one of that name in place and is not counted.
        if (!clip) continue;
        _clips[name] = std::move(clip);
        ++added;
    }
    return added;
}

int ClipLibrary::LoadFile(const std::string& path) {
    std::string error;
    std::optional<nlohmann::json> read = JsonReader::ReadFile(path, error);
    if (!read) {
        Log::Error("ClipLibrary.LoadFile: {0}", error);
        return 0;
    }
    const nlohmann::json& document = *read;
    size_t slash = path.find_last_of('/');
    return Load(document, slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

void ClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) {
        Log::Error("ClipLibrary.Add: the clip is null.");
        return;
    }
    // std::move is just a cast here: the pointer moves in the assignment, after Name() has been
    // read.
    _clips[clip->Name()] = std::move(clip);
}

AudioClipPtr ClipLibrary::Get(const std::string& name) const {
    auto it = _clips.find(name);
    if (it == _clips.end()) {
        Log::Error("ClipLibrary.Get: no clip named \"{0}\".", name);
        return nullptr;
    }
    return it->second;
}

}  // namespace engine
