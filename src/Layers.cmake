# The game folders in layers, bottom first. Each entry names a folder and the
# folders it builds on directly. A folder may include its own headers and
# those of every folder below it (directly or through others), nothing else;
# every folder builds on the engine. scripts/check-layers.cmake holds the
# tree to this table, and docs/architecture.md draws it.
set(STRADDLE_GAME_LAYERS
  "framework:"
  "input: framework"
  "presentation: framework"
  "services: framework"
  "rewards: presentation services"
  "shop: rewards"
  "player: input rewards"
  "elements: player"
  "level: elements shop"
  "screens: level"
)
