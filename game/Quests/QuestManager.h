#pragma once
#include "engine/core/Component.h"

class QuestManager : public engine::Component {
public:
    static inline engine::Handle<QuestManager> instance;
    void Init() { instance = engine::Handle<QuestManager>(this); }
};
