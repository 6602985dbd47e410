# Sound samples, music and the MIDI patch set, generated at build time into ${GAME_DIR}.
# (filled in by the audio work)
