/* A host program in C: loads libvelquist, registers the class, creates a cQuery through the
 * class factory, hands it a database and a report type, opens the query window and releases
 * everything, as the back-office program does.
 *
 *   c_host DATABASE [REPORT_TYPE [USER_NO]]
 *
 * Prints one line per step and, at the end, what the window ended in. Exit code 0 when every
 * call succeeded, 1 when one failed (its message is printed; what was made is still released),
 * 2 for a usage error. */
#include <stdio.h>
#include <stdlib.h>

#include <component/c_api.h>

static const char* outcome_name(int32_t outcome) {
  switch (outcome) {
    case VQ_OUTCOME_PREVIEWED: return "previewed";
    case VQ_OUTCOME_PRINTED: return "printed";
    case VQ_OUTCOME_EXPORTED: return "exported";
    case VQ_OUTCOME_CANCELLED: return "cancelled";
    case VQ_OUTCOME_FAILED: return "failed";
    default: return "none";
  }
}

/* Prints the step; on failure also the code and vq_last_error(). Returns 1 when it failed. */
static int failed(const char* step, VQRESULT result) {
  if (result == VQ_S_OK) {
    printf("%s: ok\n", step);
    return 0;
  }
  fprintf(stderr, "%s: failed (0x%08X): %s\n", step, (unsigned)result, vq_last_error());
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    fprintf(stderr, "usage: %s DATABASE [REPORT_TYPE [USER_NO]]\n", argv[0]);
    return 2;
  }
  const char* database = argv[1];
  int32_t report_type = argc > 2 ? (int32_t)atoi(argv[2]) : 1;
  const char* user = argc > 3 ? argv[3] : "admin";

  int error = failed("DllRegisterServer", DllRegisterServer());
  vq_cquery* query = NULL;
  if (!error) error = failed("DllGetClassObject", DllGetClassObject(VQ_CLSID_CQUERY, &query));
  if (!error) error = failed("SetConn", vq_cquery_set_conn_file(query, database));
  if (!error) error = failed("RptType", vq_cquery_set_rpt_type(query, report_type));
  /* Edition 1 is the standard edition (0: futures ordering). */
  if (!error) error = failed("showWindow", vq_cquery_show_window(query, 1, user));
  printf("outcome: %s\n", outcome_name(vq_last_outcome()));

  vq_cquery_release(query);
  printf("DllCanUnloadNow: %s\n", DllCanUnloadNow() == VQ_S_OK ? "yes" : "no");
  error |= failed("DllUnregisterServer", DllUnregisterServer());
  return error ? 1 : 0;
}
