#pragma once
// OpenGL ES 1.1 with the OES framebuffer object extension. The extension's
// functions (glGenFramebuffersOES, glRenderbufferStorageOES, ...) are provided
// by platform_gl, resolved when a GlContext is created.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GLES/gl.h>
#include <GLES/glext.h>
