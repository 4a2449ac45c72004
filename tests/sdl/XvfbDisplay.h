#pragma once
// XvfbDisplay: a private X server for window tests. Xvfb picks a free display
// number itself (-displayfd), so parallel test processes never collide.
// DISPLAY points at it while it lives.

#include <string>

namespace testing_support {

class XvfbDisplay {
public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Running() const { return m_Pid > 0; }
  // Why it did not start.
  const std::string& Error() const { return m_Error; }
  const std::string& Display() const { return m_Display; }

private:
  int m_Pid = -1;
  std::string m_Display;
  std::string m_Error;
  std::string m_PreviousDisplay;
  bool m_HadDisplay = false;
};

}  // namespace testing_support
