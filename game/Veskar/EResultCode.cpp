/*
 * Turns a result code into its enumerator's name; a number cast from outside 0 to 4 falls out of
 * the switch and gives "?".
 */
#include "Veskar/EResultCode.h"

namespace Veskar {

const char* ToString(EResultCode code) {
    switch (code) {
        case EResultCode::OK: return "OK";
        case EResultCode::NOT_LOADED: return "NOT_LOADED";
        case EResultCode::ADS_FREE: return "ADS_FREE";
        case EResultCode::ON_COOLDOWN: return "ON_COOLDOWN";
        case EResultCode::ERROR: return "ERROR";
    }
    return "?";
}

}  // namespace Veskar
