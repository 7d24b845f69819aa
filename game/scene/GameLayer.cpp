#include "game/scene/GameLayer.h"

platform::Ref<GameLayer> GameLayer::pInstance;

void GameLayer::OnCreate() {
  pInstance = this;
}

GameLayer* GameLayer::GetInstance() {
  return pInstance.Get();
}

void GameLayer::LoadGameOver(bool /*pIsWin*/) {}
