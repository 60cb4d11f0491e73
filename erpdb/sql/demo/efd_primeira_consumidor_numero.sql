/* A document's number as a number (the COO of a coupon). */
SELECT TO_NUMBER(OBRIX.SO_NUMERO(DOCUMENTO)) FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id
