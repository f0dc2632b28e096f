/** A failure whose message is the text the user is shown. */
export class UploadFailure extends Error {
  constructor(text: string) {
    super(text)
    this.name = 'UploadFailure'
  }
}
