// One counter for the whole document: ids built in the same millisecond still differ.
let sequence = 0

/** Temporary id of an outgoing message, "temp_{ms}_{n}", unique within the session. */
export function nextClientId(now: number = Date.now()): string {
  sequence += 1
  return `temp_${now}_${sequence}`
}
