// Finding the server again (through the private network on a phone) is the native layer's job,
// which sits above this one; start-up hands the client that step instead of the client
// importing it. Until then a lost connection is simply reported.

type Recovery = () => Promise<boolean>;

let recovery: Recovery = async () => false;

export function setReachabilityRecovery(step: Recovery): void {
  recovery = step;
}

export function recoverReachability(): Promise<boolean> {
  return recovery();
}
