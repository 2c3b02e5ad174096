/*
 * Holds the one definition of each OpenGL pointer and fills them by name from the current context.
 * The `es` flag given at loading also decides which version line shaders get.
 */
#include "render/GlApi.h"

#include <SDL.h>

namespace render {

#define BATHHOUSE_GL_DEFINE(type, name) type name = nullptr;
BATHHOUSE_GL_FUNCTIONS(BATHHOUSE_GL_DEFINE)
#undef BATHHOUSE_GL_DEFINE

namespace {
// Set even when loading then fails, so the last attempt decides it.
bool g_es = false;
}

bool LoadGlFunctions(bool es, std::string& error) {
    g_es = es;
#define BATHHOUSE_GL_LOAD(type, name)                                                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                             \
    if (!name) {                                                                                             \
        error = "OpenGL function " #name " is missing";                                                      \
        return false;                                                                                        \
    }
    // Returns at the first missing name; pointers loaded before it stay set.
    BATHHOUSE_GL_FUNCTIONS(BATHHOUSE_GL_LOAD)
#undef BATHHOUSE_GL_LOAD
    return true;
}

bool GlIsEs() {
    return g_es;
}

const char* GlslVersionLine() {
    return g_es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

} // namespace render
