#include "frontend/GlProgram.h"

#include <stdexcept>
#include <vector>

GLuint GlProgram::Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length can be 0 when there is no log; one zeroed byte still makes log.data() a valid
        // empty string.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader: " + log.data());
    }
    return shader;
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    Link(vertexSource, fragmentSource);
}

GlProgram::GlProgram(const char* familySource, const Switches& switches) {
    std::string defines;
    for (const std::string& name : switches.names) defines += "#define " + name + "\n";
    const std::string head = "#version 330 core\n" + defines;
    const std::string vertex = head + "#define VERTEX\n" + familySource;
    const std::string fragment = head + "#define FRAGMENT\n" + familySource;
    Link(vertex.c_str(), fragment.c_str());
}

void GlProgram::Link(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader link: ") + log);
    }
}

GLint GlProgram::Uniform(const char* name) const {
    for (const auto& [known, location] : locations) {
        if (known == name)
            return location;
    }
    const GLint location = glGetUniformLocation(program, name);
    locations.emplace_back(name, location);
    return location;
}

GlProgram::~GlProgram() {
    glDeleteProgram(program);
}
