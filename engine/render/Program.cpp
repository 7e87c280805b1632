/*
 * Builds GL programs from source and records their active uniforms, so later lookups by name need
 * no GL call. Program::create compiles both shaders, binds the attribute locations, links, then
 * fills uniforms_ from the linked program. A failure at any of these stages is logged, deletes the
 * GL objects made so far and gives null. On success the Program owns the GL name and deletes it in
 * its destructor, which therefore needs the context still current.
 */
#include "engine/render/Program.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"

namespace whisk {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  // GL counts the terminating zero in this length, and reports 0 when there is no log. The
  // trailing zero is trimmed below together with final line breaks.
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(size_t(length > 0 ? length : 0), '\0');
  if (length > 0) {
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  // One log line per failure: GL info logs span several lines.
  for (char& c : text) if (c == '\n') c = ' ';
  return text;
}

GLuint compile(GLenum type, std::string_view source, std::string_view label) {
  GLuint shader = glCreateShader(type);
  // The length is passed explicitly because a string_view need not end in a zero.
  const char* text = source.data();
  GLint length = GLint(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log("Program %.*s: %s shader does not compile: %s", int(label.size()), label.data(),
        type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
    // Deleted only after the log call above has read its info log. The 0 returned is never a valid
    // shader name, so create can test for it.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program* Program::create(std::string_view vertexSource, std::string_view fragmentSource, std::string_view label) {
  if (!gl::hasCurrentContext()) {
    log("Program %.*s: no GL context", int(label.size()), label.data());
    return nullptr;
  }
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, label);
  if (!vertex) return nullptr;
  GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  if (!fragment) {
    glDeleteShader(vertex);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Locations take effect at the next link, so they are bound before it. They must match the
  // attribute pointers Renderer::flush sets. Binding a name the shader lacks is allowed, as with
  // a_texCoord in the plain colour program.
  glBindAttribLocation(program, kPosition, "a_position");
  glBindAttribLocation(program, kTexCoord, "a_texCoord");
  glBindAttribLocation(program, kColor, "a_color");
  glLinkProgram(program);
  // The program keeps its compiled code; the shader objects are no longer needed.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log("Program %.*s: does not link: %s", int(label.size()), label.data(), infoLog(program, true).c_str());
    glDeleteProgram(program);
    return nullptr;
  }

  auto* result = new Program();
  result->autorelease();
  result->name_ = program;
  result->label_ = std::string(label);
  GLint count = 0, maxLength = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  // The reported maximum includes the terminating zero. With no active uniforms it is 0, and one
  // byte keeps the buffer non-empty.
  std::string buffer(size_t(maxLength > 0 ? maxLength : 1), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, GLuint(i), GLsizei(buffer.size()), &length, &size, &type, buffer.data());
    std::string name(buffer.data(), size_t(length));
    // GL lists an array as its first element, so u_weights[0] is stored as u_weights. Both
    // spellings give the same location in GL.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
    result->uniforms_.push_back({name, glGetUniformLocation(program, name.c_str())});
  }
  result->projectionLocation_ = result->uniformLocation("u_MVPMatrix");
  int sampler = result->uniformLocation("u_texture");
  if (sampler >= 0) {
    // glUniform1i writes to the program in use, so this one is made current first and stays
    // current afterwards; flush selects its own program before drawing.
    glUseProgram(program);
    glUniform1i(sampler, 0);
  }
  return result;
}

Program::~Program() {
  if (name_) glDeleteProgram(name_);
}

int Program::uniformLocation(std::string_view name) const {
  for (const ActiveUniform& uniform : uniforms_)
    if (uniform.name == name) return uniform.location;
  // Also the answer for a uniform that is declared but unused, since the linker may drop it from
  // the active list.
  return -1;
}

}  // namespace whisk
