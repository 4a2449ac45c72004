#pragma once
// AssetError: what an authored asset got wrong, naming the file and the field.
// Thrown inside the loaders only; every public loading call catches it, logs
// it and reports the failure by its return value.

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
  AssetError(std::string file, std::string field, const std::string& message)
      : std::runtime_error(Format(file, field, message)), m_File(std::move(file)), m_Field(std::move(field)) {}

  const std::string& File() const { return m_File; }
  const std::string& Field() const { return m_Field; }

  static std::string Format(const std::string& file, const std::string& field, const std::string& message) {
    return field.empty() ? file + ": " + message : file + ": field '" + field + "': " + message;
  }

private:
  std::string m_File;
  std::string m_Field;
};

}  // namespace engine
