// Strict Base64 and the configuration cipher over any text (the local copy).
#include "engine/services/crypto/Base64.h"
#include "fuzz/FuzzSetup.h"
#include "game/ads/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = FuzzText(data, size);
    engine::crypto::Base64::Decode(text);
    StringCipher::Decrypt(text, "Kr7#pLq2Zx9!vB4m");
    return 0;
}
