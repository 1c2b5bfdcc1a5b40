# The desktop backend draws the scene-side render and UI components and poses characters
# from their animators.
set(AREA_DEPENDS render ui anim)
