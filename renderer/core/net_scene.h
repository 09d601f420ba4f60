// The net scene: the one noise-roughened sphere (netMesh) drawn as dim blue
// lines that add up where they cross, turning slowly around a viewer who sits
// inside it.
//
// Contract (all but InitScene and ShutdownScene need a current GL context
// with the projection of SetProjection and the model-view matrix current):
// - InitScene builds netMesh: a sphere of radius 1 with 8 * detailLevel + 8
//   slices and stacks, displaced by noise of amplitude 0.5 and seed 32.
// - DrawNetScene(t) clears colour and depth, draws the net rotated for time t
//   and sets back every state it changes except the current colour, the blend
//   factors and the two client arrays. The clear colour is never set.
// - RenderFrame advances SceneTime, draws the net at SceneTime and returns
//   true: the scene never asks the main loop to stop.
// - ShutdownScene destroys netMesh with its arrays; InitScene may build it
//   again afterwards.
#pragma once

void InitScene();
bool RenderFrame();
void DrawNetScene(float t);
void ShutdownScene();
