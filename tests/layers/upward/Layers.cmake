# A three-floor tree: high may reach low through mid; low may reach nothing.
set(STRADDLE_GAME_LAYERS "low:" "mid: low" "high: mid")
