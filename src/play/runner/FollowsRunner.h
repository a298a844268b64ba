#pragma once

namespace mk {

class Movement;

// A component of something made for one runner that follows it, such as the player runner's
// name tag: the runner hands itself over when it creates it from its template.
class FollowsRunner {
public:
    virtual ~FollowsRunner() = default;
    virtual void SetMov(Movement* runner) = 0;
};

} // namespace mk
