import type { UserSearchItem } from '../api/friend'
import { reactive } from 'vue'
import { searchUsers } from '../api/friend'
import { ResultCode } from '../constants/result-code'

export const USER_SEARCH_PAGE_SIZE = 20

/**
 * Paged user search. Loading stops once the results reach the total, and also when a page comes
 * back empty or marked last, so a total that disagrees with the pages cannot loop.
 */
export function createUserSearch(token: () => string, fetch = searchUsers) {
  const state = reactive({
    keyWord: '',
    records: [] as UserSearchItem[],
    total: 0,
    current: 0,
    isLoading: false,
    isEnd: false,
    searched: false,
  })

  function reset(keyWord = ''): void {
    Object.assign(state, { keyWord, records: [], total: 0, current: 0, isLoading: false, isEnd: false, searched: false })
  }

  async function loadMore(): Promise<void> {
    if (state.isLoading || state.isEnd || !state.keyWord)
      return
    state.isLoading = true
    const keyWord = state.keyWord
    try {
      const reply = await fetch(state.current + 1, USER_SEARCH_PAGE_SIZE, keyWord, token())
      // A newer search started meanwhile: this page belongs to the old word.
      if (keyWord !== state.keyWord || reply.code !== ResultCode.SUCCESS)
        return
      const page = reply.data
      state.records.push(...page.records)
      state.total = page.total
      state.current = page.current
      state.isEnd = page.records.length === 0 || !!page.isLast || state.records.length >= page.total
    }
    catch (error) {
      console.error('user search failed:', error)
    }
    finally {
      if (keyWord === state.keyWord) {
        state.searched = true
        state.isLoading = false
      }
    }
  }

  async function search(keyWord: string): Promise<void> {
    reset(keyWord)
    await loadMore()
  }

  return { state, reset, search, loadMore }
}
