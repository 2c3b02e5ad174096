/*
 * Gives the renderer its OpenGL calls as function pointers, all generated from one list. The
 * header declares the pointers, while GlApi.cpp expands the same list again to define them and to
 * load them. Once a context is current, LoadGlFunctions must succeed before anything here is
 * called, because every pointer starts as null. It also records which kind of context it loaded
 * for, and GlIsEs and GlslVersionLine answer from that record. There is one set of pointers for
 * the whole program, so loading again for another context overwrites them.
 */
#pragma once

// The OpenGL functions the renderer uses, loaded at start through SDL. Only what OpenGL 3.3 core and
// OpenGL ES 3.0 share is listed here, so the same drawing code runs on both.

#include <string>

#include <GL/glcorearb.h>

namespace render {

// Each entry hands X a pointer type and a name, and X decides what becomes of them.
// X(PFNGLCLEARPROC, glClear) turns into `extern PFNGLCLEARPROC glClear;` here, a null definition
// in GlApi.cpp and a lookup of "glClear" in LoadGlFunctions. A new function therefore needs one
// new line and nothing else. Its name must be spelled exactly as OpenGL spells it, since the text
// itself is looked up, and every line but the last ends in a backslash. An entry that one kind of
// context lacks makes loading fail for that kind, and GlWindow::Open then gives that context up.
#define BATHHOUSE_GL_FUNCTIONS(X)                                                                            \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                       \
    X(PFNGLGETERRORPROC, glGetError)                                                                         \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                   \
    X(PFNGLCLEARPROC, glClear)                                                                               \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                     \
    X(PFNGLVIEWPORTPROC, glViewport)                                                                         \
    X(PFNGLENABLEPROC, glEnable)                                                                             \
    X(PFNGLDISABLEPROC, glDisable)                                                                           \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                       \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                       \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                       \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                   \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                     \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                     \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                     \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                                                   \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                         \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                       \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                       \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                     \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                 \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                                               \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                             \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                   \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                               \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)

// `extern` makes this a declaration only, so every source that includes the header shares the
// pointer defined in GlApi.cpp; without it each would define its own and linking would fail on
// duplicates. The pointers live in namespace render, which keeps them apart from functions of the
// same name in a system OpenGL library. Code inside the namespace calls glClear(...) as usual,
// while code outside has to write render::glClear.
#define BATHHOUSE_GL_DECLARE(type, name) extern type name;
// The semicolons come from the macro passed in, so none follows here. The helper macro is dropped
// right after use, but the list itself has to stay defined because GlApi.cpp expands it twice
// more.
BATHHOUSE_GL_FUNCTIONS(BATHHOUSE_GL_DECLARE)
#undef BATHHOUSE_GL_DECLARE

/// Loads every function above from the current context. False with the name of the first missing one.
bool LoadGlFunctions(bool es, std::string& error);
/// The context is OpenGL ES (shaders start with the ES version line).
bool GlIsEs();
/// The first line of every shader for the current context.
const char* GlslVersionLine();

} // namespace render
