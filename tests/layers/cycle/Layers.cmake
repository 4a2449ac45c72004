# Two folders that each build on the other.
set(STRADDLE_GAME_LAYERS "a: b" "b: a")
