#include "Audio/GameAudio.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "Audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
struct State {
    std::filesystem::path dir;
    bool loaded = false;
    nlohmann::json document;
    engine::ClipLibrary library;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool GameAudio::Load(const std::filesystem::path& dataDir) {
    State& s = S();
    if (s.loaded && s.dir == dataDir) return true;
    const std::filesystem::path file = dataDir / "audio.json";
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("GameAudio.Load: cannot open {0}.", file.string());
        return false;
    }
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Error("GameAudio.Load: {0} is not a JSON object.", file.string());
        return false;
    }
    s.library.Clear();
    s.library.Load(document, dataDir.string());
    s.document = std::move(document);
    s.dir = dataDir;
    s.loaded = true;
    return true;
}

bool GameAudio::IsLoaded() { return S().loaded; }

engine::AudioClipPtr GameAudio::Clip(const std::string& name) {
    if (!S().loaded) {
        engine::Log::Error("GameAudio.Clip: the game's clips are not loaded (clip \"{0}\").", name);
        return nullptr;
    }
    return S().library.Get(name);
}

const engine::ClipLibrary& GameAudio::Library() { return S().library; }

void GameAudio::SetUp(AudioManager& manager) {
    if (!S().loaded) {
        engine::Log::Error("GameAudio.SetUp: the game's sounds are not loaded; \"{0}\" stays silent.",
                           manager.gameObject().Path());
        return;
    }
    const nlohmann::json& doc = S().document;
    const nlohmann::json mixerData = doc.value("mixer", nlohmann::json::object());
    auto mixer = std::make_shared<engine::AudioMixer>(mixerData.value("name", std::string("GameMixer")));
    for (const auto& g : mixerData.value("groups", nlohmann::json::array()))
        if (g.is_string()) mixer->AddGroup(g.get<std::string>());
    const nlohmann::json exposed = mixerData.value("exposed", nlohmann::json::object());
    for (const auto& [parameter, group] : exposed.items())
        if (group.is_string()) mixer->ExposeVolume(parameter, mixer->FindGroup(group.get<std::string>()));
    auto effects = mixer->FindGroup(mixerData.value("effectsGroup", std::string("Effects")));
    auto musicGroup = mixer->FindGroup(mixerData.value("musicGroup", std::string("Music")));
    if (!effects || !musicGroup)
        engine::Log::Error("GameAudio.SetUp: the mixer data names no effects or no music group.");

    std::vector<AudioManager::SoundAudioClip> records;
    for (const auto& r : doc.value("sounds", nlohmann::json::array())) {
        std::string soundName = r.value("sound", std::string());
        auto sound = SoundFromName(soundName);
        if (!sound) {
            engine::Log::Error("GameAudio.SetUp: unknown sound \"{0}\".", soundName);
            continue;
        }
        if (auto clip = Clip(r.value("clip", std::string()))) records.push_back({*sound, clip});
    }

    engine::Scene& scene = manager.GetScene();
    engine::GameObject* musicObject = scene.CreateGameObject("Music", &manager.transform());
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(musicGroup);
    auto* music = musicObject->AddComponent<MusicManager>();
    music->SetAudioSource(source);
    const nlohmann::json musicData = doc.value("music", nlohmann::json::object());
    music->SetClips(Clip(musicData.value("lobby", std::string("music_lobby"))),
                    Clip(musicData.value("fight", std::string("music_fight"))));
    manager.Configure(mixer, effects, music, std::move(records));
}

void GameAudio::ResetForTests() {
    State& s = S();
    s.library.Clear();
    s.document = nlohmann::json();
    s.loaded = false;
    s.dir.clear();
}
