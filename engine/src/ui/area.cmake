# Canvases size themselves from Engine::Screen, which the render area keeps.
set(AREA_DEPENDS render)
