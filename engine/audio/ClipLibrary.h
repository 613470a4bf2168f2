#pragma once
// Named clips made at start-up from one JSON document:
//   {"sampleRate": 22050, "clips": {"click": {...synth description...}, "theme": {"file": "audio/theme.wav"}}}
// File paths are relative to the document's folder.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    // Adds every clip of the document; a clip that cannot be made is logged and left out.
    // Returns the number of clips added.
    int Load(const nlohmann::json& document, const std::string& baseDir);
    // Reads and loads a document file; 0 when it cannot be read.
    int LoadFile(const std::string& path);

    void Add(AudioClipPtr clip);
    // Logs an error and yields null for a name it does not hold.
    AudioClipPtr Get(const std::string& name) const;
    bool Has(const std::string& name) const { return _clips.count(name) != 0; }
    size_t Count() const { return _clips.size(); }
    void Clear() { _clips.clear(); }

private:
    std::map<std::string, AudioClipPtr> _clips;
};

}  // namespace engine
