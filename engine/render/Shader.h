#pragma once
// A linked GLSL ES 3.00 program. Needs a current GL context for its whole life.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    // Null with `error` holding the compile or link log when the sources do not build.
    static std::unique_ptr<Shader> create(std::string_view vertexSource,
                                          std::string_view fragmentSource, std::string& error);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    unsigned int id() const { return program_; }
    // -1 when the program has no such active uniform (the GL calls then ignore it).
    int uniform(const char* name) const;

private:
    explicit Shader(unsigned int program) : program_(program) {}
    unsigned int program_;
};

}  // namespace engine
