/*
 * Declares enough immediate-mode drawing for flat quads: a colour is set and stays current, then
 * four vertices per quad go between glBegin and glEnd.
 */
#ifndef TARNWICK_SDK_GL_H
#define TARNWICK_SDK_GL_H
/* The small part of OpenGL 1.x that custom widget drawing uses. */
#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(XPLM_DEFINING_API)
#define TARNWICK_GLAPI __declspec(dllexport)
/* The calling convention has to match the library's, or 32-bit Windows calls would leave the stack
   unbalanced. */
#define TARNWICK_GLCALL __stdcall
#elif defined(_WIN32)
#define TARNWICK_GLAPI __declspec(dllimport)
#define TARNWICK_GLCALL __stdcall
#else
#define TARNWICK_GLAPI __attribute__((visibility("default")))
#define TARNWICK_GLCALL
#endif

typedef unsigned int GLenum;
typedef int GLint;
typedef float GLfloat;

#define GL_QUADS 0x0007

TARNWICK_GLAPI void TARNWICK_GLCALL glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
TARNWICK_GLAPI void TARNWICK_GLCALL glColor4fv(const GLfloat *v);
TARNWICK_GLAPI void TARNWICK_GLCALL glBegin(GLenum mode);
TARNWICK_GLAPI void TARNWICK_GLCALL glVertex2i(GLint x, GLint y);
TARNWICK_GLAPI void TARNWICK_GLCALL glEnd(void);

#ifdef __cplusplus
}
#endif
#endif
