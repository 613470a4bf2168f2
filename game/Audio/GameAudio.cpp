/*
 * Reads the sound data into state shared by the whole process and builds the audio objects of a
 * scene from it. Load must succeed first, as Clip and SetUp only log an error without it. SetUp
 * then creates the mixer, resolves the named sounds to clips, adds a music object and hands
 * everything to the manager's Configure, ready for its Init.
 */
#include "Audio/GameAudio.h"

#include <nlohmann/json.hpp>


#include "Audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
struct State {
    std::filesystem::path dir;
    bool loaded = false;
    nlohmann::json document;
    engine::ClipLibrary library;
};
// Made on first use and shared by all the static methods.
State& S() {
    static State s;
    return s;
}
}  // namespace

bool GameAudio::Load(const std::filesystem::path& dataDir) {
    State& s = S();
    // Only the same folder is skipped; another one replaces the loaded data.
    if (s.loaded && s.dir == dataDir) return true;
    const std::filesystem::path file = dataDir / "audio.json";
    std::optional<nlohmann::json> read = engine::JsonReader::ReadFile(file);
    if (!read) return false;
    nlohmann::json document = std::move(*read);
    if (!document.is_object()) {
        engine::Log::Error("GameAudio.Load: {0} is not a JSON object.", file.string());
        return false;
    }
    // The old clips are dropped only once the new file has been read and is an object, so a failed
    // reload leaves the earlier data in use.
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
    const engine::JsonReader r((S().dir / "audio.json").string());
    const nlohmann::json& mixerData = r.Object(doc, "mixer");
    auto mixer = std::make_shared<engine::AudioMixer>(r.Optional(mixerData, "name", std::string("GameMixer"), "mixer"));
    const nlohmann::json& groups = r.Array(mixerData, "groups", true, "mixer");
    // Groups are added before the exposed parameters and the two routing groups are looked up by
    // name, since FindGroup can only match what the mixer already holds.
    for (size_t i = 0; i < groups.size(); ++i)
        if (auto g = r.As<std::string>(groups[i], "mixer.groups[" + std::to_string(i) + "]")) mixer->AddGroup(*g);
    for (const auto& [parameter, group] : r.Object(mixerData, "exposed", false, "mixer").items())
        if (auto g = r.As<std::string>(group, "mixer.exposed." + parameter))
            mixer->ExposeVolume(parameter, mixer->FindGroup(*g));
    // Both group names may be left out of the data; "Effects" and "Music" are then looked up.
    auto effects = mixer->FindGroup(r.Optional(mixerData, "effectsGroup", std::string("Effects"), "mixer"));
    auto musicGroup = mixer->FindGroup(r.Optional(mixerData, "musicGroup", std::string("Music"), "mixer"));
    if (!effects || !musicGroup)
        engine::Log::Error("GameAudio.SetUp: the mixer data names no effects or no music group.");

    std::vector<AudioManager::SoundAudioClip> records;
    const nlohmann::json& sounds = r.Array(doc, "sounds");
    for (size_t i = 0; i < sounds.size(); ++i) {
        const std::string where = "sounds[" + std::to_string(i) + "]";
        std::string soundName = r.Get(sounds[i], "sound", std::string(), where);
        std::string clipName = r.Get(sounds[i], "clip", std::string(), where);
        if (soundName.empty() || clipName.empty()) continue;  // logged: the entry is skipped
        auto sound = SoundFromName(soundName);
        if (!sound) {
            engine::Log::Error("GameAudio.SetUp: unknown sound \"{0}\".", soundName);
            continue;
        }
        // A clip that cannot be found is left out of the records, so the manager never picks a
        // null one. Entries may repeat a sound with different clips, which gives that sound its
        // variants.
        if (auto clip = Clip(clipName)) records.push_back({*sound, clip});
    }

    engine::Scene& scene = manager.GetScene();
    // Being a child of the manager's object ties the music to it, while its own source keeps it
    // out of the effects pool.
    engine::GameObject* musicObject = scene.CreateGameObject("Music", &manager.transform());
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(musicGroup);
    auto* music = musicObject->AddComponent<MusicManager>();
    music->SetAudioSource(source);
    const nlohmann::json& musicData = r.Object(doc, "music", false);
    music->SetClips(Clip(r.Optional(musicData, "lobby", std::string("music_lobby"), "music")),
                    Clip(r.Optional(musicData, "fight", std::string("music_fight"), "music")));
    // Comes last because it takes over the finished records and music player, which
    // AudioManager::Init and PlayMusic rely on.
    manager.Configure(mixer, effects, music, std::move(records));
}

void GameAudio::ResetForTests() {
    State& s = S();
    s.library.Clear();
    s.document = nlohmann::json();
    // With the flag down, the next Load reads the file again even for the same folder.
    s.loaded = false;
    s.dir.clear();
}
