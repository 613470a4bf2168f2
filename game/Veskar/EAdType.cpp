/*
 * Maps an ad kind to its enumerator's name, or "?" for another value.
 */
#include "Veskar/EAdType.h"

namespace Veskar {

const char* ToString(EAdType type) {
    switch (type) {
        case EAdType::REWARDED: return "REWARDED";
        case EAdType::INTER: return "INTER";
        case EAdType::BANNER: return "BANNER";
    }
    return "?";
}

}  // namespace Veskar
