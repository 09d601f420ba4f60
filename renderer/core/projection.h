// The renderer's projection: a 60-degree perspective view over the whole
// window, used after the window is created and on every resize.
//
// Contract: SetProjection(width, height) treats a height of 0 as 1, sets the
// viewport to (0, 0, width, height), loads the projection matrix with a
// perspective of 60 degrees vertical field of view, aspect width / height
// (double), near plane 0.1 and far plane 100, then leaves the model-view
// matrix current and loaded with the identity. Needs a current GL context.
#pragma once

void SetProjection(int width, int height);
