# Sprites, fonts and the cover picture, generated at build time into ${GAME_DIR}.
# (filled in by the artwork work)
