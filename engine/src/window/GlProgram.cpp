/*
 * Compiles a vertex and a fragment source into one linked GL program and owns its id. Both sources
 * get the preamble for desktop GL or ES put in front. A failed compile or link throws with the
 * driver's log, after the GL objects created so far are deleted. The SetUniform overloads write to
 * whichever program is current, so Use() must come first.
 */
#include "window/GlProgram.h"

#include <stdexcept>
#include <utility>

namespace Engine::Desktop {
namespace {

GLuint Compile(std::string_view name, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating null and is 0 without a log.
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader " + std::string(name) +
                                 (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace

std::string ShaderPreamble(bool gles) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
    return "#version 330 core\n";
}

GlProgram::GlProgram(std::string_view name, bool gles, std::string_view vertex,
                     std::string_view fragment) {
    const std::string pre = ShaderPreamble(gles);
    GLuint vs = Compile(name, GL_VERTEX_SHADER, pre + std::string(vertex));
    GLuint fs = 0;
    // vs is a bare id that no destructor frees, so a failing fragment shader must release it here.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, pre + std::string(fragment));
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        // A constructor that throws gets no destructor call, so the program is deleted by hand.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error("shader " + std::string(name) + " does not link: " + log);
    }
}

// The source keeps 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& o) noexcept : id_(std::exchange(o.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void SetUniform(GLint location, const Matrix4x4& m) {
    // GL_FALSE sends the matrix as stored, so m.m[i] becomes column i.
    glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}
void SetUniform(GLint location, Color c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}
void SetUniform(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace Engine::Desktop
