#pragma once

#include <string>
#include <utility>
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
    /// The location of uniform `name` (-1 when the program has none), asked of the driver
    /// once per name: draws set uniforms by name many times a frame.
    GLint Uniform(const char* name) const;

  private:
    static GLuint Compile(GLenum kind, const char* source);
    void Link(const char* vertexSource, const char* fragmentSource);

    GLuint program = 0;
    mutable std::vector<std::pair<std::string, GLint>> locations;
};
