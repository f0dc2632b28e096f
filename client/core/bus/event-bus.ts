import type { BusEvent } from '../constants/bus-event'
import mitt from 'mitt'

/** Payload of each bus event; the parts that raise an event narrow its type here. */
export type BusEvents = { [K in BusEvent]: unknown }

/**
 * The document's one publish and subscribe bus: `emit` calls the event's handlers in registration
 * order on a copy of the list, then the "*" handlers with the event name and payload.
 */
export const eventBus = mitt<BusEvents>()
