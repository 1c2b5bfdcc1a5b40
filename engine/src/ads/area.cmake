# The placeholders are engine UI in the kept scene; the settings are JSON; the seed may
# come from the run's random source.
set(AREA_DEPENDS ui render storage util)
