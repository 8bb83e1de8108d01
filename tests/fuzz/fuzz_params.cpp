// Feeds arbitrary text to the parameter store, then walks and looks up whatever loaded.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "data/ParameterStore.h"

namespace {

void walk(const ParameterStore& store) {
    while (ParameterType type = store.nextParam()) {
        const std::string& key = store.currKey();
        if (type == kParamInt) (void)store.currInt();
        if (type == kParamString) (void)store.currString();
        if (type == kParamIntVector) (void)store.currIntVector().size();
        try {
            (void)store.lookup(key);  // a key holding ':' cannot be reached by a path
        } catch (const GameFieldException&) {
        }
        for (int skill = 0; skill < 3; ++skill) {
            try {
                (void)getSkillValue(store, key, skill);
            } catch (const GameFieldException&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ParameterStore store;
    try {
        store.load(in);
    } catch (const GameFieldException& e) {
        if (e.message().empty()) __builtin_trap();
    }
    walk(store);
    // Look up paths made of the text's own words, nested ones included.
    std::istringstream words(text);
    std::string word, path;
    for (int i = 0; i < 64 && words >> word; ++i) {
        path = (i % 3 == 0) ? word : path + ":" + word;
        try {
            if (store.typeOf(path) == kParamNone) walk(store.getStore(path));
            (void)store.getInt(path);
        } catch (const GameFieldException& e) {
            if (e.message().empty()) __builtin_trap();
        }
    }
    return 0;
}
