#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>

/// A linked GLSL program. Throws std::runtime_error with the driver's log when a shader
/// does not compile or link.
class GlProgram {
  public:
    /// The switches of one variant of a shader family: each becomes a `#define`.
    struct Switches {
        std::vector<std::string> names;
    };

    GlProgram(const char* vertexSource, const char* fragmentSource);
    /// A variant of `familySource`, a shader family holding both stages: it is compiled once
    /// with VERTEX and once with FRAGMENT defined, each time with `switches` defined too.
    GlProgram(const char* familySource, const Switches& switches);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program); }
    /// Uses it unless it is the program in use already.
    void UseIfNotInUse() const {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (static_cast<GLuint>(current) != program)
            Use();
    }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

  private:
    static GLuint Compile(GLenum kind, const char* source);
    void Link(const char* vertexSource, const char* fragmentSource);

    GLuint program = 0;
};
