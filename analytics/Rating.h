// The rating action: opens the game's page in the app store, for the "Rate" event of the bus.
#pragma once
#include <string>

class Rating {
 public:
  // The store's app-details address with this app's identifier.
  static std::string StoreAddress();
  static void OpenStorePage();
  // Lets RateEvent open the page.
  static void Install();
};
