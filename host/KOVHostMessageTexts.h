// KOVHostMessageTexts: the English texts of the message keys the library reports, kept with the host.
#pragma once

class KOVHostMessageTexts {
 public:
  // Enters every text in the platform's message catalogues (again after a test cleared them).
  static void Register();
};
