#pragma once
// A linked GLSL program. Sources carry no #version line: it is chosen when the context is
// known, so the same text compiles as GLSL 3.30 core and as GLSL ES 3.00.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Engine::Desktop {

// "#version 330 core" on desktop GL, "#version 300 es" plus default precisions on ES.
std::string ShaderPreamble(bool gles);

class GlProgram {
  public:
    GlProgram() = default;
    // Throws std::runtime_error with the compiler's log, naming `name`.
    GlProgram(std::string_view name, bool gles, std::string_view vertex, std::string_view fragment);
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const { glUseProgram(id_); }
    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

void SetUniform(GLint location, const Matrix4x4& m);
void SetUniform(GLint location, Color c);
void SetUniform(GLint location, Vec3 v);

}  // namespace Engine::Desktop
