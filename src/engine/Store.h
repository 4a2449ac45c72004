#pragma once
// Store: the persistent key-value store behind saves and settings (SQLite underneath).
//
//   KeyValueStore::Open(file)        the store in a file; a damaged file is set aside, never fatal
//   KeyValueStore::OpenInMemory()    the same store, gone when closed (tests, fallback)
//   HasKey / GetInt / GetFloat / GetString / Set... / DeleteKey / DeleteAll
//   CommitPending()                  called by the frame loop once per frame; Save() to commit now
//
// Each key holds one typed value (int, float or string); reading it as another
// type gives the default, so a renamed setting never reads back garbage. A
// value changed behind the store's back (text where an int was stored, an int
// beyond int's range, a string that is not UTF-8) reads as the default too,
// with a warning naming the key.
// Use from one thread (the game thread).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
  // Opens or creates the store file (parent folders are created). A file that
  // cannot be opened or checked for any reason but permission, space, a lock
  // or an I/O error is moved aside to "<file>.corrupt-<N>" (N the first free number) with a
  // Log::Warning line naming both paths, and a fresh store begins at <file>. Never throws, never crashes:
  // if even the fresh file cannot be made, it logs an error and falls back to an in-memory store.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  static std::unique_ptr<KeyValueStore> OpenInMemory();
  ~KeyValueStore();  // commits pending writes and closes

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key that is absent, or holds another type, reads as the default.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);  // a set replaces the key's value and type
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes are grouped: the first write of a frame opens a transaction, which
  // CommitPending() closes. The frame loop calls CommitPending() at the end of every frame, so a
  // write survives a killed process at the latest after the frame it was made in.
  // A write that fails is logged as an error and dropped; the store carries on.
  void Save();  // commit now (the game's "save now")
  void CommitPending();
  const std::filesystem::path& File() const;  // empty for in-memory
  // Commits and checkpoints so far: a host that copies the file elsewhere
  // after each change (the web build's browser storage) compares it per frame.
  long Changes() const;

private:
  struct Impl;  // the SQLite connection and its prepared statements
  explicit KeyValueStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
