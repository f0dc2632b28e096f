/** Every JSON answer of the service. */
export interface ApiEnvelope<T = unknown> {
  /** a `ResultCode`; 20000 is success */
  code: number
  message: string
  data: T
}

export function isApiEnvelope(value: unknown): value is ApiEnvelope {
  return typeof value === 'object' && value !== null && typeof (value as ApiEnvelope).code === 'number'
}
