#include "engine/core/Log.h"

int main(int, char**) {
    engine::Log::Info("starting");
    return 0;
}
