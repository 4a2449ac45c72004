#pragma once
// AssetError: what an authored asset got wrong, naming the file and the field.
// Thrown inside the loaders only; every public loading call catches it, logs
// it and reports the failure by its return value.

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
  AssetError(std::string _File, std::string _Field, const std::string& _Message)
      : std::runtime_error(Format(_File, _Field, _Message)), m_File(std::move(_File)), m_Field(std::move(_Field)) {}

  const std::string& File() const { return m_File; }
  const std::string& Field() const { return m_Field; }

  static std::string Format(const std::string& _File, const std::string& _Field, const std::string& _Message) {
    return _Field.empty() ? _File + ": " + _Message : _File + ": field '" + _Field + "': " + _Message;
  }

private:
  std::string m_File;
  std::string m_Field;
};

}  // namespace engine
