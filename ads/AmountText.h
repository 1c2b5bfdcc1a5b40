#pragma once
// A reward's amount as the logs write it (10, 2.5: a stream's default form of a double),
// made in place, for log lines joined without a string of their own.

#include <cstdio>
#include <string_view>

namespace Game {

class AmountText {
  public:
    explicit AmountText(double amount) {
        const int n = std::snprintf(text_, sizeof text_, "%g", amount);
        size_ = n < 0 ? 0 : std::size_t(n) < sizeof text_ ? std::size_t(n) : sizeof text_ - 1;
    }
    std::string_view View() const { return {text_, size_}; }

  private:
    char text_[32];
    std::size_t size_ = 0;
};

}  // namespace Game
