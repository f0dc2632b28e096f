export function median(values) {
  const sorted = values.filter(value => typeof value === 'number' && !Number.isNaN(value)).sort((a, b) => a - b)
  if (sorted.length === 0)
    return undefined
  const middle = Math.floor(sorted.length / 2)
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2
}

/** The median of one field over a program's runs. */
export const medianOf = (runs, field) => median(runs.map(run => run[field]))

const cell = (value, digits = 0) => value === undefined ? '–' : value.toFixed(digits)
export const ratio = (value, base) => value === undefined || !base ? undefined : value / base

/** Rows of a label and cells, the label column left-aligned and the others right-aligned. */
export function table(header, rows) {
  const widths = header.map((_, column) => Math.max(...[header, ...rows].map(row => row[column].length)))
  const line = row => row.map((text, column) => column === 0 ? text.padEnd(widths[0]) : text.padStart(widths[column] + 2)).join('')
  return [line(header), ...rows.map(line)].join('\n')
}

/** A row of one milestone's medians for each program, with the last program's ratio to the first. */
export function milestoneRow(label, field, programs, { digits = 0, withRatio = false } = {}) {
  const medians = programs.map(runs => medianOf(runs, field))
  const cells = medians.map(value => cell(value, digits))
  if (withRatio)
    cells.push(`${cell(ratio(medians.at(-1), medians[0]), 2)}×`)
  else
    cells.push('')
  return [label, ...cells]
}
