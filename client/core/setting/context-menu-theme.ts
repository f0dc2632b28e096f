/** Style of the context menus: dark with the dark colour mode, whether chosen or followed from the system. */
export function contextMenuThemeOf(mode: string, systemDark: boolean): 'mac' | 'mac dark' {
  const dark = mode === 'dark' || (mode !== 'light' && systemDark)
  return dark ? 'mac dark' : 'mac'
}
