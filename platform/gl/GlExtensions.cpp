// The OES framebuffer object functions. The ES 1.1 library does not export
// them; they are resolved through EGL at their first call.
#include <EGL/egl.h>

#include <atomic>

#include "platform/gl/OpenGlEs.h"

namespace {

// Returns the function's address, asking EGL for it while the slot is still empty. Two threads may
// both find it empty and both ask; they look up the same name, so it does not matter which one
// stores last. A null answer leaves the slot empty, and the next call asks again.
template <typename Function>
Function resolve(std::atomic<Function>& slot, const char* name) {
  Function function = slot.load(std::memory_order_acquire);
  if (function == nullptr) {
    // eglGetProcAddress returns a generic function pointer, so the cast has to name the exact
    // signature and calling convention.
    function = reinterpret_cast<Function>(eglGetProcAddress(name));
    slot.store(function, std::memory_order_release);
  }
  return function;
}

// Defines one function with C linkage that forwards to the resolved address. The function-local
// slot gives each expansion its own cache, and #name turns the function's name into the text EGL
// looks up. The parameters and arguments come in parentheses so that their commas do not split the
// macro's own arguments. Void functions pass void() as the fallback, an expression they may
// return.
#define VELMORA_GL_FORWARD(ReturnType, name, fallback, parameters, arguments) \
  extern "C" GL_API ReturnType GL_APIENTRY name parameters {                  \
    using Function = ReturnType(GL_APIENTRY*) parameters;                     \
    static std::atomic<Function> slot{nullptr};                               \
    Function function = resolve(slot, #name);                                 \
    if (function == nullptr) return fallback;                                 \
    return function arguments;                                                \
  }

}  // namespace

// When a function cannot be resolved, its output parameters stay as they were and the fallback is
// returned. The status check then answers 0, which is not GL_FRAMEBUFFER_COMPLETE_OES, so
// GlContext::presentRenderbuffer() returns false.
VELMORA_GL_FORWARD(GLboolean, glIsRenderbufferOES, GL_FALSE, (GLuint renderbuffer), (renderbuffer))
VELMORA_GL_FORWARD(void, glBindRenderbufferOES, void(), (GLenum target, GLuint renderbuffer),
                   (target, renderbuffer))
VELMORA_GL_FORWARD(void, glDeleteRenderbuffersOES, void(), (GLsizei n, const GLuint* renderbuffers),
                   (n, renderbuffers))
VELMORA_GL_FORWARD(void, glGenRenderbuffersOES, void(), (GLsizei n, GLuint* renderbuffers),
                   (n, renderbuffers))
VELMORA_GL_FORWARD(void, glRenderbufferStorageOES, void(),
                   (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
                   (target, internalformat, width, height))
VELMORA_GL_FORWARD(void, glGetRenderbufferParameterivOES, void(),
                   (GLenum target, GLenum pname, GLint* params), (target, pname, params))
VELMORA_GL_FORWARD(GLboolean, glIsFramebufferOES, GL_FALSE, (GLuint framebuffer), (framebuffer))
VELMORA_GL_FORWARD(void, glBindFramebufferOES, void(), (GLenum target, GLuint framebuffer),
                   (target, framebuffer))
VELMORA_GL_FORWARD(void, glDeleteFramebuffersOES, void(), (GLsizei n, const GLuint* framebuffers),
                   (n, framebuffers))
VELMORA_GL_FORWARD(void, glGenFramebuffersOES, void(), (GLsizei n, GLuint* framebuffers),
                   (n, framebuffers))
VELMORA_GL_FORWARD(GLenum, glCheckFramebufferStatusOES, GLenum(0), (GLenum target), (target))
VELMORA_GL_FORWARD(void, glFramebufferRenderbufferOES, void(),
                   (GLenum target, GLenum attachment, GLenum renderbuffertarget,
                    GLuint renderbuffer),
                   (target, attachment, renderbuffertarget, renderbuffer))
VELMORA_GL_FORWARD(void, glFramebufferTexture2DOES, void(),
                   (GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                    GLint level),
                   (target, attachment, textarget, texture, level))
VELMORA_GL_FORWARD(void, glGetFramebufferAttachmentParameterivOES, void(),
                   (GLenum target, GLenum attachment, GLenum pname, GLint* params),
                   (target, attachment, pname, params))
VELMORA_GL_FORWARD(void, glGenerateMipmapOES, void(), (GLenum target), (target))
