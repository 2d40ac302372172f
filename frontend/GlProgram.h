#pragma once

#include <string>

#include <epoxy/gl.h>

/// A linked GLSL program. Throws std::runtime_error with the driver's log when a shader
/// does not compile or link.
class GlProgram {
  public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

  private:
    static GLuint Compile(GLenum kind, const char* source);

    GLuint program = 0;
};
