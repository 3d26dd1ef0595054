/*
 * Refuses attempts: a given task is asked for its next network and false is returned.
 */
#include "ads/AdBase.h"

bool AdBase::ShowBanner(const AdTaskPtr& task, int) {
  if (task) task->ReqNextAd();
  return false;
}

bool AdBase::ShowInterstitial(const AdTaskPtr& task, int) {
  if (task) task->ReqNextAd();
  return false;
}

bool AdBase::ShowRewardedVideo(const AdTaskPtr& task, int) {
  if (task) task->ReqNextAd();
  return false;
}
